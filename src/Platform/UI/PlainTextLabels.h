#pragma once

namespace platform {

// Every label draws its text as typed unless its screen asks for rich text
// (setTextFormat(Qt::RichText)) because it builds the markup itself from escaped fields.
// Qt's own guess (Qt::AutoText) would read markup in a name, a signature or a message that
// another user typed, pictures from local files included.
namespace PlainTextLabels {

// Makes plain text the labels' default: a label is plain from its construction on, before
// any text is set or measured. Call once, after the application object exists and before
// the first label; later calls change nothing.
void install();
bool isInstalled();

} // namespace PlainTextLabels
} // namespace platform
