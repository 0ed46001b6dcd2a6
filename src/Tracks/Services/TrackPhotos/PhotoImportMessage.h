#pragma once

#include <QString>

// The message after photos were imported into a track: how many became marks, and how many
// could not be placed. Every screen that imports photos shows the same words.
QString photoImportMessage(qsizetype added, qsizetype skipped);
