#pragma once
// The pieces of a request and a response that the getter works out itself:
// the address asked for, the extra header lines, and the few response
// header values it reads.

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "http://" + host + path, ready for libcurl, or nothing when host is not
// a host name or address with an optional port (1 to 65535). Bytes of the
// path that may not stand in a request line (controls, blanks, non-ASCII,
// and "\"<>\\^`{|}") are percent-encoded, so nothing a page writes into an
// address can add lines to the request.
std::optional<std::string> RequestAddress(const QString& host, const QString& path);

// Percent-encodes what may not stand in a request line; the rest, "%"
// included, stays as written.
std::string EncodeAddressBytes(std::string_view bytes);

// The lines of ExtraHeaders (CR LF, CR or LF separated), empty ones left
// out, as Latin-1 bytes.
std::vector<std::string> ExtraHeaderLines(const QString& headers);

// The value of a header line "Name: value" when its name is name
// (ignoring case), blanks around the value removed.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name);

// The reason text of a status line "HTTP/1.0 404 Gone Fishing": what
// follows the status code, without the line end.
std::string_view StatusReason(std::string_view statusLine);

// A header line without its CR LF / LF.
std::string_view WithoutLineEnd(std::string_view line);
