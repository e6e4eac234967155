/*
 * Picks the speech engine at build time; callers get a usable object either way and must check
 * whether it is available.
 */
#include "platform/speech_recognizer.h"

#ifdef TIJORIX_HAVE_POCKETSPHINX
#include "platform/pocketsphinx_recognizer.h"
#endif

namespace tijorix {

std::shared_ptr<SpeechRecognizer> makeOfflineSpeechRecognizer() {
#ifdef TIJORIX_HAVE_POCKETSPHINX
    return std::make_shared<PocketsphinxRecognizer>();
#else
    return std::make_shared<NoSpeechRecognizer>();
#endif
}

}  // namespace tijorix
