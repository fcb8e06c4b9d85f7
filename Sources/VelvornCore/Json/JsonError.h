#pragma once

#include "Error.h"

namespace velvorn {

// A JSON document that breaks the reading rules; one bad record makes the whole
// document unreadable.
class JsonReadError : public Error {
public:
    // `detail` names the key and what is wrong with it; a text is a German one of ours.
    explicit JsonReadError(const Message& detail);
    explicit JsonReadError(const QString& detail);
};

// A value that JSON cannot hold (a non-finite number).
class JsonWriteError : public Error {
public:
    explicit JsonWriteError(const Message& detail);
    explicit JsonWriteError(const QString& detail);
};

} // namespace velvorn
