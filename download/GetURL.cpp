/*
 * Holds the settings and results of one retrieval. TGetURLTransfer runs the transfer and, as a
 * friend, writes back through SetError, DoIdle, DoStatus and the fields. The setters derive values
 * at once: SetURL splits the address, and the option setters keep the access type and request
 * flags in step. Retrieve refuses reentry and clears the last results before every transfer.
 */
#include "GetURL.h"

#include "GetURLTransfer.h"

TWIGetURL::TWIGetURL() : FApplicationName(QStringLiteral("http generic"))
{
    // Set through the setters so that FAccessType and FRequestFlags match the options from the
    // start.
    SetOpenOptions(TOpenOptions::ooPreconfig);
    SetOpenURLOptions({TOpenURLOptionStyle::ouReload, TOpenURLOptionStyle::ouDontCache});
}

void TWIGetURL::SetURL(const QString& url)
{
    FURL = url;
    FHost.clear();
    FPath.clear();
    FLocation.clear();

    QString s = url;
    // Any letter case of the scheme; no other scheme is known.
    if (s.left(7).toLower() == QLatin1String("http://"))
        s.remove(0, 7);
    if (s.isEmpty())
        return;
    if (s.endsWith(u'/'))
        s.chop(1);
    const qsizetype slash = s.indexOf(u'/');
    if (slash < 0) {
        FHost = s;
        FLocation = FHost;
        return;
    }
    FHost = s.left(slash);
    FPath = s.mid(slash + 1);
    const qsizetype lastSlash = FPath.lastIndexOf(u'/');
    FLocation = lastSlash >= 0 ? FHost + u'/' + FPath.left(lastSlash) : FHost;
    FPath.prepend(u'/');
}

void TWIGetURL::SetOpenOptions(TOpenOptions options)
{
    FOpenOptions = options;
    FAccessType = AccessTypeOf(options);
}

void TWIGetURL::SetOpenURLOptions(TOpenURLOptions options)
{
    FOpenURLOptions = options;
    FRequestFlags = options.RequestFlags();
}

int TWIGetURL::Fetch()
{
    return Retrieve(QString());
}

int TWIGetURL::FetchToFile(const QString& fileName)
{
    return Retrieve(fileName);
}

void TWIGetURL::ClearResults()
{
    FData.clear();
    FErrorMessage.clear();
    FErrorDetail.clear();
    FErrorCode = 0;
    FErrorFlag = 0;
    FTotalBytes = 0;
    FLastRead = 0;
    FResponseHeaders.clear();
    FRequestHeaders.clear();
    FContentLength.clear();
}

void TWIGetURL::SetError(int flag, const QString& message)
{
    FErrorFlag = flag;
    FErrorMessage = message;
}

void TWIGetURL::DoIdle()
{
    if (OnIdle)
        OnIdle(*this);
}

void TWIGetURL::DoStatus(int status, const void* information, quint32 length)
{
    if (OnStatus)
        OnStatus(*this, status, information, length);
}

int TWIGetURL::Retrieve(const QString& fileName)
{
    // One retrieval at a time: a second one from inside an event would
    // clear and overwrite the results the first is still writing.
    if (FRetrieving)
        return 1;
    FRetrieving = true;
    // Clears the flag however Run ends, a throw from an event handler included. A refused call
    // returns before ClearResults, so the running retrieval's results stay intact.
    struct Running {
        bool& Flag;
        ~Running() { Flag = false; }
    } running{FRetrieving};
    ClearResults();
    TGetURLTransfer transfer(*this, fileName);
    return transfer.Run();
}
