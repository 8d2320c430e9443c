/*
 * Builds the request address for a fetch and reads the few response header fields the getter
 * needs. RequestAddress checks the host with the helpers in the unnamed namespace, then appends
 * the path after passing it through EncodeAddressBytes. The header-reading functions return views
 * into the line they are given, so that line's storage must outlive the result.
 */
#include "GetURLRequest.h"

#include <QStringList>

namespace {

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool IsValidPort(std::string_view port)
{
    // Six or more digits are rejected before any are added up, so the sum stays below 100000 and
    // fits in an int. For example, "8080" gives 8080 and passes; "0" and "65536" fail the range
    // check.
    if (port.empty() || port.size() > 5)
        return false;
    int value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool IsValidHost(std::string_view host)
{
    std::string_view name = host;
    std::string_view port;
    bool hasPort = false;
    // For the bracketed form "[::1]:8080", close is 4, so name becomes "[::1]" and port becomes
    // "8080". A close below 2 rejects "[]" and a missing ']'.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close < 2)
            return false;
        for (const char c : host.substr(1, close - 1))
            if (!IsIpv6Char(c))
                return false;
        name = host.substr(0, close + 1);
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':')
                return false;
            hasPort = true;
            // A trailing "[::1]:" leaves an empty port, which IsValidPort rejects.
            port = host.substr(close + 2);
        }
    } else {
        // The host is split at its first colon, so any later colon falls into the port and fails
        // the digit check. For example, "host:80" gives the name "host" and the port "80".
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = host.substr(colon + 1);
            name = host.substr(0, colon);
        }
        // This rejects an empty host and one like ":80" that has only a port.
        if (name.empty())
            return false;
        for (const char c : name)
            if (!IsHostChar(c))
                return false;
    }
    return !hasPort || IsValidPort(port);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string EncodeAddressBytes(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Only printable ASCII outside the listed characters is kept as written. A space becomes
        // "%20", and a UTF-8 byte 0xC3 becomes "%C3". The reserve covers only the unencoded size;
        // the string grows as escapes are added.
        const bool plain = c > 0x20 && c < 0x7F && std::string_view("\"<>\\^`{|}").find(ch) == std::string_view::npos;
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> RequestAddress(const QString& host, const QString& path)
{
    const QByteArray hostBytes = host.toUtf8();
    const std::string_view hostView(hostBytes.constData(), static_cast<std::size_t>(hostBytes.size()));
    if (!IsValidHost(hostView))
        return std::nullopt;
    const QByteArray pathBytes = path.toUtf8();
    std::string address = "http://";
    address += hostView;
    address += EncodeAddressBytes(std::string_view(pathBytes.constData(), static_cast<std::size_t>(pathBytes.size())));
    if (path.isEmpty())
        address += '/';
    return address;
}

std::vector<std::string> ExtraHeaderLines(const QString& headers)
{
    std::vector<std::string> lines;
    QString normal = headers;
    // All three separators become LF before the split. toLatin1 replaces characters outside
    // Latin-1 rather than failing.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(u'\r', u'\n');
    for (const QString& line : normal.split(u'\n', Qt::SkipEmptyParts))
        lines.push_back(line.toLatin1().toStdString());
    return lines;
}

std::string_view WithoutLineEnd(std::string_view line)
{
    // This strips every trailing CR and LF, however many there are.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name)
{
    line = WithoutLineEnd(line);
    // The colon must follow the name directly, so "Location : x" does not match. For example,
    // "content-length: 42\r\n" looked up as "Content-Length" gives "42".
    if (line.size() <= name.size() || line[name.size()] != ':')
        return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (LowerAscii(line[i]) != LowerAscii(name[i]))
            return std::nullopt;
    std::string_view value = line.substr(name.size() + 1);
    // Only spaces and tabs are trimmed; other bytes stay in the value.
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    return value;
}

std::string_view StatusReason(std::string_view statusLine)
{
    std::string_view rest = WithoutLineEnd(statusLine);
    // Past the version and the code, each followed by blanks.
    for (int field = 0; field < 2; ++field) {
        // For "HTTP/1.0 404 Gone Fishing", the first pass leaves "404 Gone Fishing" and the second
        // leaves "Gone Fishing". "HTTP/1.0 200" has no blank after the code, so it gives an empty
        // reason.
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return {};
        rest.remove_prefix(blank);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    return rest;
}
