#pragma once

#include "Error.h"

namespace velvorn {

// A check for updates that could not find out: the feed could not be fetched, was not
// signed with the maker's key, or could not be read.
class AktualisierungsFehler : public Error {
public:
    explicit AktualisierungsFehler(QString message);
    explicit AktualisierungsFehler(Message message);
};

} // namespace velvorn
