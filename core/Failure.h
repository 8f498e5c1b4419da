#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace quill {

// The one exception type of the program. Every failure that a user can meet
// carries its exact message; the error display (or the renderer's stderr) shows it.
class Failure : public std::exception {
public:
    explicit Failure(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The user-facing message of the exception being handled; call it only
// inside a catch block. A Failure gives its message, std::bad_alloc
// msg::outOfMemory(), any other std::exception its what(), anything else
// msg::unknownFailure(). Every place that turns a failure into text uses it.
QString currentFailureMessage();

} // namespace quill
