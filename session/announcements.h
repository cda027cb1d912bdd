#pragma once
// What both faces say to screen readers, one sentence per event, in German; the faces look each
// up under kAnnounceContext in their catalogue. Plain sentences for the ear: no colons,
// semicolons, equals signs, dashes, brackets or quotation marks, which screen readers spell out.

#include <string>
#include <string_view>

#include "session/outcome.h"

namespace kurvolant {

inline constexpr const char* kAnnounceContext = "Announce";

// The sentence for an event's outcome, or null when there is nothing to say. One at most: a
// reset, a start or a stop, a cleared curve, a restart, a step forward or back, a moment
// reached, a pace chosen, in that order. A sentence with %1 names the moment: AnnouncementOf
// hands out the number that fills it.
const char* AnnouncementFor(const Outcome& outcome);

// A sentence and the number that fills its %1 (number < 0: none).
struct Announcement {
    const char* source = nullptr;  // marked under kAnnounceContext; null: nothing to say
    int number = -1;
    explicit operator bool() const { return source != nullptr; }
};
Announcement AnnouncementOf(const Outcome& outcome);
// The sentence (as the catalogue gave it, or the German source) with its %1 filled.
std::string FilledAnnouncement(std::string_view sentence, int number);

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
    kLinkWithoutMoment,  // the page: copied, but it opens at the start, not at this moment
};
const char* SentenceFor(Saying saying);

}  // namespace kurvolant
