#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The outing reads of the shared engine: session GETs where a read of a path stands for the
// running read of that path. The same question (path and parameters) joins the running read,
// and every caller waiting on it hears its one answer. A different question replaces it: the
// engine cancels it and its callers hear Cancelled, as they do when it is cancelled from
// outside (a logout, a caller). Main thread; each caller is answered once, on the main thread,
// never inside the call that asked. A caller that cancels a joined read cancels it for all who
// wait on it.
namespace OutingReads {

enum class End {
    Answered,  // the server's reply, whatever it says
    Failed,    // no reply: the transport failed
    Cancelled, // replaced or cancelled: no failure to tell the user of
};
using Done = std::function<void(End end, const QVariant &reply)>;

// Returns the running request (the joined one for the same question), or none when the
// engine is gone (the caller then hears Failed).
HttpOperationPtr read(const QString &path, const QVariantMap &parameters, Done done);

} // namespace OutingReads
