#pragma once

#include "Controls/Editors/EditableTextView.h"

// The text box of a multi-line alert: it asks before every change whether to take it, the
// keys, pastes, drops and input method commits (pinyin) alike, so no way of typing passes
// the alert's limit.
class LimitedTextView : public EditableTextView
{
    Q_OBJECT
public:
    using EditableTextView::EditableTextView;
    void setShouldChange(ShouldChange shouldChange) { setShouldChangeText(std::move(shouldChange)); }
};
