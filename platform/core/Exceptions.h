#pragma once
// The exception family of the program. Every failure the user may see is an
// Exception carrying the text that the standard error box shows.

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// Text that is not a valid integer ("'%s' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened ("Cannot open file %s").
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created or written ("Cannot create file %s").
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// A file larger than the reader takes: refused before it is read.
class EFileTooLarge : public Exception {
public:
    using Exception::Exception;
};

// A picture whose type is unknown or whose content cannot be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
