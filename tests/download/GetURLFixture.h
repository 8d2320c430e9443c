#pragma once
// A getter and a loopback server for one test, and a record of the
// getter's events. Proxy variables of the machine are cleared, so every
// request goes straight to 127.0.0.1.

#include "GetURL.h"
#include "LoopbackHttpServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

struct GetURLEvents {
    std::vector<int> HeaderStatuses;
    std::vector<quint32> IdleReads;    // LastRead at each OnIdle
    std::vector<qint64> IdleTotals;    // TotalBytes at each OnIdle
    std::vector<int> Statuses;         // OnStatus numbers
    std::vector<std::string> Redirects; // information of kStatusRedirect
};

class GetURLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
        ASSERT_TRUE(Folder.isValid());
    }

    // Starts the server with the handler and points the getter at path.
    void Serve(LoopbackHttpServer::Handler handler, std::string_view path = "/maps")
    {
        Server = std::make_unique<LoopbackHttpServer>(std::move(handler));
        Getter.SetURL(QString::fromStdString(Server->Url(path)));
    }

    void RecordEvents()
    {
        Getter.OnHeaderReceived = [this](TWIGetURL&, void*, int status, bool&) { Events.HeaderStatuses.push_back(status); };
        Getter.OnIdle = [this](TWIGetURL& sender) {
            Events.IdleReads.push_back(sender.LastRead());
            Events.IdleTotals.push_back(sender.TotalBytes());
        };
        Getter.OnStatus = [this](TWIGetURL&, int status, const void* info, quint32 length) {
            Events.Statuses.push_back(status);
            if (status == kStatusRedirect)
                Events.Redirects.emplace_back(static_cast<const char*>(info), length);
        };
    }

    std::string DataText() const { return Getter.Data().toStdString(); }
    QString FilePath(const QString& name) const { return Folder.filePath(name); }

    QTemporaryDir Folder;
    TWIGetURL Getter;
    std::unique_ptr<LoopbackHttpServer> Server;
    GetURLEvents Events;
};
