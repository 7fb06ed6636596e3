#pragma once
// The language of the game's texts: Polish, or English with "/EN". Every text that has words is
// in one table per language, both keyed by the same identifiers; an English text takes the same
// cells as its Polish one (place names and train numbers are the same in both).

#include <array>
#include <cstddef>

#include "base/text.h"

namespace semator {

enum class Language : Byte { Polish, English };

struct LanguageState {
    Language language = Language::Polish;
    friend bool operator==(const LanguageState&, const LanguageState&) = default;
};
extern LanguageState languageState;

// "/EN" asks for English; without it the game is Polish.
void ChooseLanguage();

enum class TextId : Byte {
    // The main screen.
    ArrivalsHeading,
    DeparturesHeading,
    ViaDuszatyn,
    ViaSzczawne,
    ViaKomancza,
    LevelNote,  // row 11 under /LEVEL=, before the level's digit
    // The operation-code entry and the refusals of movements.
    CodePrompt,
    NoSuchCode,
    RefusedNoRoute,
    RefusedNoTrain,
    RefusedTrackOccupied,
    RefusedTooEarly,
    RefusedWrongWay,
    RefusedNoExitToZagorz,
    RefusedReverseDirection,
    // The announcements: a train number, then these.
    RunningLate,
    MinutesLate,
    AwaitsDeparture,
    Waits,
    PlaceBeforeZR,
    PlaceBeforeRL,
    PlaceBeforeCC,
    PlaceAtSzczawne,
    PlaceAtKomancza,
    PlaceAtDuszatyn,
    // Commands and the end.
    Paused,
    QuitQuestion,
    ShiftOver,
    TotalDelay,
    TotalDelayMinutes,
    TotalDelayMinute,  // of one minute: singular in English, the same words in Polish
    PressAnyKey,
    // The delay report.
    ReportArrivalsHeading,
    ReportDeparturesHeading,
    ReportClosing,
    // The quick reference, row by row.
    ReferenceHeading,
    ReferenceTitle,
    ReferenceSegments,
    ReferenceStationTracks,
    ReferenceSwitches,
    ReferenceMovements,
    ReferenceArrivals,
    ReferenceDepartures,
    ReferenceReverse,
    ReferenceShorthands,
    ReferenceKeys,
    ReferenceKeySpace,
    ReferenceKeysSpeed,
    ReferenceKeysPages,
    ReferenceKeysQuitPause,
    ReferenceKeyBreak,
    ReferenceKeysCoach,
    ReferenceMouse,
    ReferenceLegendColour,
    ReferenceLegendColourBlind,
    ReferenceLegendMonochrome,
    ReferenceClosing,
    // The coach of "/COACH": the best next code, and the page of what was said.
    HintNow,
    HintWaitUntil,
    HintThen,
    HintOnto,
    HintLeaves,
    HintRouteFor,
    HintNothing,
    HintLeast,
    HintMinutes,
    HintMinute,  // of one minute, as TotalDelayMinute
    WrongFrom,
    WrongTo,
    WrongLost,
    WrongTakeOver,
    SaidHeading,
    SaidNothing,
    SaidClosing,
    // The help text of "/?": its lines with words.
    HelpTitle,
    HelpOptions,
    HelpMono,
    HelpVgaMono,
    HelpCodePage,
    HelpLanguage,
    HelpContact,
    HelpPublisher,
    // The console's message for a video mode it cannot draw in.
    VideoModeUnsupported,
    // What the pointer names on the bottom line, after an element's code.
    PointedMovement,
    PointedSegment,
    PointedLeg,
    PointedSwitch,
    PointedTrack,
    PointedSignal,
    PointedEntrance,
    Count
};
inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

struct TextEntry {
    TextId id;
    TextView text;
};
using TextTable = std::array<TextEntry, kTextCount>;

// Whether a table lists every identifier once, in the order of the enumeration.
consteval bool InIdentifierOrder(const TextTable& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id != static_cast<TextId>(i)) return false;
    }
    return true;
}

extern const TextTable kPolishTexts;
extern const TextTable kEnglishTexts;

// The texts of a language.
const TextTable& TextsIn(Language language);
// The text in the language of the game.
TextView GameText(TextId id);

}  // namespace semator
