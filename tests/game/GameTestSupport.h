/*
 * Provides the fakes the game tests wire into TZarngame. A scratch controller owns temporary
 * directories and a registry file, so every fixture starts from default settings. The owner and
 * the media player append to the owner's one log, which lets a test compare the exact order of
 * calls. The player can be made to throw on a chosen operation, and the owner can run test code
 * from inside its modal callbacks.
 */
#pragma once
// Fakes for the game tests: a controller on a scratch registry, an owner
// window and a media player that write what happens to one shared log.

#include "settings/KxReg.h"
#include "QtPrinters.h"
#include "settings/uZarnController.h"
#include "quiz/uZarnGame.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

// A controller with the default settings, reading from empty scratch files.
class ScratchController {
public:
    // The root key, company and group are set before the controller is made, so it reads its
    // settings from this registry. The program directory gets a trailing slash because the
    // controller receives it as a path prefix.
    ScratchController()
    {
        reg.SetRootKey(TRootKey::HKeyLocalMachine);
        reg.SetCompany("Brightmoor");
        reg.SetGroup("Software");
        controller = std::make_unique<TZarnController>(reg, programDir.path() + "/");
    }
    TZarnController& operator*() { return *controller; }
    TZarnController* operator->() { return controller.get(); }
    const TZarnController* operator->() const { return controller.get(); }

private:
    QTemporaryDir programDir;
    QTemporaryDir regDir;
    // This is declared after regDir, so the registry file path exists when reg is initialised.
    TKxReg reg{regDir.filePath("registry.reg"), "Zarnpick"};
    // Declared last, the controller is destroyed first, before the registry and directories it was
    // built from.
    std::unique_ptr<TZarnController> controller;
};

class FakeMusicPlayer final : public IMusicPlayer {
public:
    explicit FakeMusicPlayer(QStringList& log) : FLog(log) {}

    int position = 0;
    int length = 1000;
    mutable int queries = 0;  // Position and Length reads
    QString failOn;           // operation that raises, e.g. "Open"
    bool failWithOther = false; // raise a runtime_error instead of EMCIDeviceError

    void SetFileName(const QString& fileName) override { Do("FileName " + fileName); }
    void Open() override { Do("Open"); }
    void SetPosition(int ms) override { Do("Position " + QString::number(ms)); }
    void Play() override { Do("Play"); }
    void Stop() override { Do("Stop"); }
    int Position() const override { return Query("Position", position); }
    int Length() const override { return Query("Length", length); }

private:
    // The failure check runs before logging, so a throwing operation leaves no log entry. Only the
    // first word, such as "Position" from "Position 500", is matched against failOn.
    void Do(const QString& what)
    {
        Fail(what.section(' ', 0, 0));
        FLog.push_back("player " + what);
    }
    // The query count rises before any failure, so a read that throws is still counted.
    int Query(const QString& what, int value) const
    {
        ++queries;
        Fail(what);
        return value;
    }
    // A device error carries a real MCI message, while failWithOther raises a different exception
    // type. This lets tests check that only device errors are handled.
    void Fail(const QString& operation) const
    {
        if (operation != failOn)
            return;
        if (failWithOther)
            throw std::runtime_error("not a device error");
        throw EMCIDeviceError("The specified device is not open or is not recognized by MCI.");
    }
    // This refers to the owner's log, so the player must not outlive its owner.
    QStringList& FLog;
};

class FakeOwner final : public IZarnGameOwner {
public:
    QStringList log;
    // The log is declared before the player, so it already exists when the player binds its
    // reference.
    FakeMusicPlayer player{log};
    std::function<void()> duringLevelMessage; // runs inside the modal message
    std::function<void()> duringGameOver;

    // The entry is logged before the hook runs, so anything the hook causes appears after it in
    // the log.
    void ShowLevelScore(int level, int score) override
    {
        log.push_back(QString("ShowLevelScore %1 %2").arg(level).arg(score));
        if (duringLevelMessage)
            duringLevelMessage();
    }
    void StartLevelTimer() override { log.push_back("StartLevelTimer"); }
    void StartLevel(int buttons, int seconds) override { log.push_back(QString("StartLevel %1 %2").arg(buttons).arg(seconds)); }
    void GameOver() override
    {
        log.push_back("GameOver");
        if (duringGameOver)
            duringGameOver();
    }
    IMusicPlayer& MediaPlayer() override { return player; }
};
