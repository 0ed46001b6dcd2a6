#pragma once

#include <QtGlobal>

class AppDelegate;

// Push notices over the message socket: module "S", operation 9; the payload is the notice's
// JSON text.
inline constexpr quint16 kPushNoticeSocketCommand = 0x0953;

// The link router, the in-app banner, the push source, the icon badge and the questions the
// account services ask: installed at the launch, before the first link or notice can arrive.
void installLinkAndNotificationServices(AppDelegate &delegate);
