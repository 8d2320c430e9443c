/*
 * A scripted IDialogs for tests: message calls are appended to Messages and exception texts to
 * Errors. Every call that asks for an answer takes the front of its queue through Pop, and gets
 * mrOk or an empty optional once that queue is empty.
 */
#pragma once
// Dialogs for tests: every call is recorded with its exact text, answers
// come from queues the test fills (defaults: OK / cancel).

#include "gui/Dialogs.h"

#include <QStringList>
#include <deque>

struct RecordedMessage {
    QString Text;
    TMsgDlgType Type = TMsgDlgType::mtCustom;
    TMsgDlgButtons Buttons = 0;
};

class FakeDialogs final : public IDialogs {
public:
    // FScope is declared last, so it is built after every queue exists and destroyed before any of
    // them.
    FakeDialogs() : FScope(*this) {}

    std::vector<RecordedMessage> Messages; // MessageDlg, MessageBox and ShowMessage
    QStringList Captions;                  // MessageBox captions, in order
    QStringList Errors;                    // ShowException
    // Shared by MessageDlg and MessageBox, one answer per call in call order; ShowMessage takes
    // none.
    std::deque<int> Answers;               // MessageDlg results
    std::deque<std::optional<QString>> Inputs;
    // One queue serves both OpenFileName and SaveFileName, in call order.
    std::deque<std::optional<QString>> FileNames;
    std::deque<std::optional<QFont>> Fonts;
    std::deque<std::optional<QColor>> Colors;

    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        Messages.push_back({text, type, buttons});
        return Pop(Answers, int(mrOk));
    }
    int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) override
    {
        Messages.push_back({text, TMsgDlgType::mtCustom, buttons});
        // Captions gets only MessageBox entries, so its indexes line up with Messages only when no
        // other message call came in between.
        Captions.push_back(caption);
        return Pop(Answers, int(mrOk));
    }
    void ShowMessage(const QString& text) override { Messages.push_back({text, TMsgDlgType::mtCustom, mbOK}); }
    void ShowException(const QString& message) override { Errors.push_back(message); }
    bool InputQuery(const QString&, const QString&, QString& value) override
    {
        const std::optional<QString> answer = Pop(Inputs, std::optional<QString>());
        // An empty queue and a queued empty optional both mean a cancelled query; value is then
        // left untouched.
        if (!answer)
            return false;
        value = *answer;
        return true;
    }
    std::optional<QString> OpenFileName(const FileDialogRequest&) override { return Pop(FileNames, {}); }
    std::optional<QString> SaveFileName(const FileDialogRequest&) override { return Pop(FileNames, {}); }
    std::optional<QFont> ChooseFont(const QFont&) override { return Pop(Fonts, {}); }
    std::optional<QColor> ChooseColor(const QColor&) override { return Pop(Colors, {}); }

private:
    template <class T>
    static T Pop(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    ScopedDialogs FScope;
};
