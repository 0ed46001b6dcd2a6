// The translation unit the shared precompiled header is made with; it holds nothing itself.
