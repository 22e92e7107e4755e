#pragma once
// Calling another window through its main hook (mainhooks.h): an empty hook tells the user
// that the facility is not there ("<what> : this facility not currently supported").

#include <QString>
#include <utility>

#include "qwellib/dialogs.h"

namespace mintor::forms {

// False (after the message) when the hook is empty.
template <typename F, typename... Args>
bool call_hook(const F& f, const QString& what, Args&&... args) {
    if (!f) {
        qwel::not_supported(what);
        return false;
    }
    f(std::forward<Args>(args)...);
    return true;
}

}  // namespace mintor::forms
