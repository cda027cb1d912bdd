#pragma once
// What both faces say to screen readers, one sentence per event, in German; the faces look each
// up under kAnnounceContext in their catalogue. Plain sentences for the ear: no colons, no
// semicolons.

#include "session/outcome.h"

namespace kurvolant {

inline constexpr const char* kAnnounceContext = "Announce";

// The sentence for an event's outcome, or null when there is nothing to say. One at most: a
// reset, a start or a stop, a cleared curve, a restart, in that order.
const char* AnnouncementFor(const Outcome& outcome);

// Sentences of the faces' own actions; %1 is a file's name.
enum class Saying {
    kSaved,              // "%1 gespeichert."
    kNotSaved,           // "%1 nicht gespeichert."
    kAnimationSaved,     // "Animation %1 gespeichert."
    kAnimationNotSaved,  // "Animation %1 nicht gespeichert."
    kImageCopied,        // "Bild kopiert."
    kImageNotCopied,     // the page: the browser refused
    kNoImageCopy,        // the page: no picture clipboard in this browser
    kLinkCopied,         // "Link kopiert."
    kLinkShown,          // the page: the link stands selected in its field instead
};
const char* SentenceFor(Saying saying);

}  // namespace kurvolant
