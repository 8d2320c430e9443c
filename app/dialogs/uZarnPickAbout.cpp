/*
 * Builds the about box: a lowered panel holding a painted globe, the product name, a credit line,
 * and two link labels. One link opens the web address and the other a mailto address, both through
 * ShellOpen. The Close button hides the box, and an OK button placed out of sight takes Enter and
 * accepts. The window size is fixed at the larger of a preset client size and what the layout asks
 * for, and that size then positions the hidden button.
 */
#include "dialogs/uZarnPickAbout.h"

#include "widgets/LinkLabel.h"
#include "dialogs/ZarnPickAboutInfo.h"

#include "PictozUtils.h"
#include "gui/ToolIcons.h"
#include "gui/EventGuard.h"
#include "gui/Panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr QSize kClientSize(542, 264);
constexpr TColor kBlue = 0xFF0000;

// The small picture of the box: a globe with a meridian and the equator.
QPixmap GlobePicture()
{
    QPixmap picture(41, 41);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 36-pixel circle set 2.5 pixels in on a 41-pixel picture. It spans 2.5..38.5, which leaves
    // room for the 1.5-pixel antialiased outline on every side.
    const QRectF globe(2.5, 2.5, 36, 36);
    painter.setPen(QPen(QColor(0, 0, 96), 1.5));
    painter.setBrush(QColor(64, 128, 220));
    painter.drawEllipse(globe);
    painter.setBrush(QColor(60, 160, 70));
    painter.drawEllipse(QRectF(9, 9, 14, 12));
    painter.drawEllipse(QRectF(22, 21, 11, 12));
    painter.setBrush(Qt::NoBrush);
    // Narrowing the circle by 10 on each side gives a 16-wide upright ellipse, the meridian. It is
    // drawn with the outline pen and no fill, over the two green patches.
    painter.drawEllipse(globe.adjusted(10, 0, -10, 0));
    // y = 20.5 is the circle's centre (2.5 + 36 / 2), so this line is the equator.
    painter.drawLine(QPointF(2.5, 20.5), QPointF(38.5, 20.5));
    return picture;
}

TLinkLabel* Link(const QString& text, QWidget* parent, const QString& name)
{
    auto* link = new TLinkLabel(text, parent);
    link->setObjectName(name);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->SetFontColor(kBlue);
    return link;
}

} // namespace

TZarnPickAboutBox::TZarnPickAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));

    auto* panel = new TCustomPanel(this);
    panel->SetBevelOuter(TPanelBevel::bvLowered);

    auto* productName = new QLabel(QStringLiteral("Zarnpick 1.3"), panel);
    productName->setObjectName(QStringLiteral("ProductName"));
    QFont productFont = productName->font();
    productFont.setBold(true);
    // pointSize() is -1 when the font was set in pixels; 16 points are used then instead of an
    // increase of 6.
    productFont.setPointSize(productFont.pointSize() > 0 ? productFont.pointSize() + 6 : 16);
    productName->setFont(productFont);
    auto* credit = new QLabel(QString::fromUtf8(ZarnPickCreditLine), panel);
    credit->setObjectName(QStringLiteral("CreditLabel"));
    auto* image1 = new QLabel(panel);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setFixedSize(41, 41);
    // The label is exactly the picture's 41 by 41 pixels, so scaling leaves the globe as painted.
    image1->setScaledContents(true);
    image1->setPixmap(GlobePicture());
    Label1 = Link(QString::fromUtf8(ZarnPickWebAddress), panel, QStringLiteral("Label1"));
    Label2 = Link(QString::fromUtf8(ZarnPickMailAddress), panel, QStringLiteral("Label2"));

    BitBtn1 = new QPushButton(ToolIcon(TToolGlyph::Close), QStringLiteral("Close"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    QFont closeFont = BitBtn1->font();
    closeFont.setBold(true);
    BitBtn1->setFont(closeFont);
    // Without auto-default, a focused Close button does not take over Enter from the hidden OK
    // button.
    BitBtn1->setAutoDefault(false);

    auto* lines = new QGridLayout(panel);
    lines->setContentsMargins(16, 16, 16, 16);
    lines->addWidget(image1, 0, 0, 2, 1, Qt::AlignTop);
    lines->addWidget(productName, 0, 1);
    lines->addWidget(credit, 1, 1);
    lines->addWidget(Label1, 2, 1);
    lines->addWidget(Label2, 3, 1);
    // The stretching empty row pushes the Close button to the bottom of the panel.
    lines->setRowStretch(4, 1);
    lines->addWidget(BitBtn1, 5, 1, Qt::AlignRight);
    lines->setColumnStretch(1, 1);

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(panel);
    // Must follow the layout so sizeHint counts every row. For example, a hint of 500 by 300 gives
    // a fixed size of 542 by 300.
    setFixedSize(kClientSize.expandedTo(sizeHint()));

    // Out of sight below the client area: it cannot be seen or clicked, but
    // as the default button with the focus it takes Enter.
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Uses the height fixed just above, so the button sits 8 pixels below the client area.
    OKButton->setGeometry(0, height() + 8, 75, 25);
    OKButton->setFocus();

    Label1->OnClick = [this](QObject*) { Label1Click(); };
    Label2->OnClick = [this](QObject*) { Label2Click(); };
    // Close only hides, without accept or reject, so no dialog result is set.
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { hide(); }));
    connect(OKButton, &QPushButton::clicked, this, Guarded([this] { accept(); }));
}

void TZarnPickAboutBox::Label1Click()
{
    ShellOpen(QString::fromUtf8(ZarnPickWebAddress));
}

void TZarnPickAboutBox::Label2Click()
{
    // The mailto: prefix makes ShellOpen hand the address to the mail program rather than treat it
    // as a file or web address.
    ShellOpen(QStringLiteral("mailto:") + QString::fromUtf8(ZarnPickMailAddress));
}
