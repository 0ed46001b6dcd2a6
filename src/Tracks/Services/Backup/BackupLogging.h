/*
 * Declares the two logging categories; each needs one definition in a source file.
 */
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrackBackup)
Q_DECLARE_LOGGING_CATEGORY(lcTrackDownload)
