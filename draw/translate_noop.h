#pragma once
// Marks a text of the core for the translation catalogue without translating it here: the core
// knows no translator, the faces look the text up under its context. lupdate reads the marker as
// Qt's QT_TRANSLATE_NOOP.

#define KV_TRANSLATE_NOOP(context, text) text
