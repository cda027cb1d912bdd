# Sourced by the Orca walks (after tests/e2e/xsession.sh): Orca 43 in a private session of its
# own, its speech captured as text. speech-dispatcher, set up in a folder of the run's own, speaks
# through a generic module whose synthesis command (speech_record.py) writes each utterance with
# its language and voice, its start and its end; ALSA's null device stands in for a sound card,
# without which speech-dispatcher does not start. Orca's voice follows the session's LANG, so each
# language gets its locale, built with localedef into a folder of the run's (LOCPATH).
# Needs the Debian packages of ACCESSIBILITY_PACKAGES (scripts/deps.sh).

orca_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# orca_home DIR LANG PACE: a home for one run in DIR (made afresh): speech-dispatcher's config
# for LANG (de or en) writing DIR/speech.jsonl at the seconds a character in DIR/pace (PACE at
# first; a walk may change it), Orca's own prefs folder, the locale; prints the environment to
# run Orca and the program with, one VAR=VALUE a line.
orca_home() {
    local dir=$1 lang=$2 pace=$3 locale
    case $lang in
        de) locale=de_DE.UTF-8 ;;
        en) locale=en_US.UTF-8 ;;
        *) echo "orca session: no locale for $lang" >&2; return 1 ;;
    esac
    rm -rf "$dir"
    mkdir -p "$dir/home" "$dir/config/speech-dispatcher/modules" "$dir/prefs" "$dir/locale" \
        "$dir/speechd-log"
    echo "$pace" >"$dir/pace"
    localedef -i "${locale%%.*}" -f UTF-8 "$dir/locale/$locale" 2>>"$dir/localedef.log" ||
        { echo "orca session: localedef $locale failed (the locales package)" >&2; return 1; }
    cat >"$dir/home/.asoundrc" <<'ASOUND'
pcm.!default { type null }
ctl.!default { type hw card 0 }
ASOUND
    # The symbol tables are the system's: what a punctuation level spells out ("Doppelpunkt",
    # "colon") is in the text the module gets, as a voice would say it.
    cat >"$dir/config/speech-dispatcher/speechd.conf" <<CONF
LogLevel 3
LogDir "$dir/speechd-log"
DefaultVolume 100
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AudioOutputMethod "alsa"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "$lang"
CONF
    # No character is stripped: what Orca and the symbol tables leave reaches the record as is.
    cat >"$dir/config/speech-dispatcher/modules/capture.conf" <<CONF
GenericExecuteSynth "/usr/bin/python3 $orca_here/speech_record.py $dir/speech.jsonl $dir/pace '\$LANGUAGE' '\$VOICE' '\$PUNCT' '\$DATA'"
GenericStripPunctChars ""
GenericPunctNone "none"
GenericPunctSome "some"
GenericPunctMost "most"
GenericPunctAll "all"
GenericLanguage "de" "de" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-us" "en-us" "utf-8"
GenericLanguage "en-gb" "en-gb" "utf-8"
AddVoice "de" "MALE1" "de-voice"
AddVoice "en" "MALE1" "en-voice"
AddVoice "en-us" "MALE1" "en-us-voice"
AddVoice "en-gb" "MALE1" "en-gb-voice"
CONF
    printf '%s\n' "HOME=$dir/home" "XDG_CONFIG_HOME=$dir/config" "LOCPATH=$dir/locale" \
        "LANG=$locale" "LANGUAGE=" "LC_ALL=" "ORCA_PREFS=$dir/prefs" "ORCA_LOG=$dir/orca.log" \
        "SPEECH_LOG=$dir/speech.jsonl" "SPEECH_PACE=$dir/pace"
}
