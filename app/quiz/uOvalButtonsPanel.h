#pragma once
// The answer strip of the quiz: a row or column of up to 50 oval buttons,
// one per value of a test drawn at random from candidate names. The button
// caption shows the start of the value, its hint the whole value. One
// button is the current one (the target to find), shown in the select
// colour; a click on another button makes that one current. When the
// caller reports the current target done (CurrentGuessed), its button goes
// (or, in reveal mode, is disabled) and the next one becomes current; after
// the last one the panel raises OnAllGuessed.

#include "quiz/OvalButton.h"
#include "PictozUtils.h"
#include "gui/Panel.h"
#include "quiz/uOvalButtonsPanelDraw.h"

#include <QStringList>
#include <array>
#include <functional>
#include <optional>

enum class TOvalDirection { OvalVertical, OvalHorizontal, OvalNone };

using TAllGuessed = std::function<void()>;

class TOvalButtonsPanel : public TCustomPanel {
    Q_OBJECT
public:
    static constexpr int MaxButtons = 50;

    // random: the source of the draws; the system's when empty.
    explicit TOvalButtonsPanel(QWidget* owner = nullptr, TRandomIndex random = {});

    int ButtonWidth() const { return FButtonWidth; }
    // Stores the width, then draws a new test (GenerateTest(NButtons)).
    void SetButtonWidth(int width);
    TOvalDirection OvalDirection() const { return FOvalDirection; }
    // Takes effect at the next layout.
    void SetOvalDirection(TOvalDirection direction) { FOvalDirection = direction; }
    TColor SelectColor() const { return FSelectColor; }
    // Buttons are not recoloured.
    void SetSelectColor(TColor color) { FSelectColor = color; }
    TColor DisableColor() const { return FDisableColor; }
    void SetDisableColor(TColor color) { FDisableColor = color; }
    TColor FaceColor() const { return FFaceColor; }
    // Every enabled button takes the colour, the current one too.
    void SetFaceColor(TColor color);
    bool Disappear() const { return FDisappear; }
    void SetDisappear(bool value) { FDisappear = value; }
    // When on, CurrentGuessed disables the current button instead of
    // removing it.
    bool RevealMode() const { return FRevealMode; }
    void SetRevealMode(bool value) { FRevealMode = value; }
    // Colour of every button's caption; set with SetButtonsFont.
    TColor FontColor() const { return FFontColor; }

    int NButtons() const { return FNButtons; }
    // Frees every button and makes n fresh ones (at most MaxButtons) in
    // the face colour and the panel's font; no current button, no layout.
    void SetNButtons(int n);

    const TQuizCandidates& PossibleValues() const { return FPossibleValues; }
    void SetPossibleValues(TQuizCandidates candidates) { FPossibleValues = std::move(candidates); }
    // The candidates as texts, repetitions included (made on each call).
    QStringList PossibleValuesList() const { return FPossibleValues.Names(); }
    void SetPossibleValuesList(const QStringList& candidates) { FPossibleValues = TQuizCandidates(candidates); }
    const QStringList& ValueList() const { return FValueList; }
    // Takes the values and gives buttons 1 to NButtons the whole value as
    // caption and hint. A list shorter than NButtons is refused with an
    // Exception and changes nothing.
    void SetValueList(const QStringList& values);

    TAllGuessed OnAllGuessed;

    // Draws n distinct values (ignoring case) from PossibleValuesList onto
    // the buttons and makes button 1 current. Nothing without buttons.
    // Raises ENoValues when there are too few distinct candidates; the
    // value list is then empty and the buttons keep their captions.
    void GenerateTest(int n);
    // Captions (cut to ButtonWidth div font size + 2 characters), hints,
    // colours and fonts from ValueList, button 1 current, layout; nothing
    // when ValueList holds fewer than NButtons values.
    void Loaded();
    // The current target is done: see the class comment.
    void CurrentGuessed();
    // The whole value of the current button; empty when there is none.
    QString GetCurrentValue() const;
    int CurrentIndex() const { return IndexOfButton(FCurrentButton); }
    // The slot (1 .. NButtons) holding exactly that button; 0 for none.
    int IndexOfButton(const QObject* button) const;
    // The panel's font and caption colour, then every button's.
    void SetButtonsFont(const QFont& font, TColor color);
    // Button 1 takes the select colour.
    void HighlightFirst();
    // The click handler of every button: the clicked one becomes current.
    void ButtonClick(QObject* sender);
    // Lays the buttons out (see Layout in the .cpp).
    void Resize();

    // Slot i (1 .. MaxButtons): its button, or nullptr when empty.
    TOvalButton* Button(int i) const;
    TOvalButton* CurrentButton() const { return FCurrentButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TOvalButton*& Slot(int i) { return FButtons.at(static_cast<size_t>(i - 1)); }
    void FreeButton(int i);
    std::optional<int> CaptionLength() const;

    TRandomIndex FRandom;
    std::array<TOvalButton*, MaxButtons> FButtons{};
    TOvalButton* FCurrentButton = nullptr;
    int FNButtons = 0;
    int FButtonWidth = 0;
    TOvalDirection FOvalDirection = TOvalDirection::OvalVertical;
    TColor FSelectColor = 0;
    TColor FDisableColor = 0;
    TColor FFaceColor = 0;
    TColor FFontColor = 0;
    bool FDisappear = false;
    bool FRevealMode = false;
    TQuizCandidates FPossibleValues;
    QStringList FValueList;
};
