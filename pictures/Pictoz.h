#pragma once
// The picture component as the scroll boxes create it. It adds nothing to
// TCustomPictozones; every property is already public there.

#include "CustomPictoz.h"

class TPictozones : public TCustomPictozones {
    Q_OBJECT
public:
    explicit TPictozones(QWidget* owner = nullptr) : TCustomPictozones(owner) {}
};
