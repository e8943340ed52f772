#pragma once

namespace tavrel {

// Starts the root view TavrelApp in the engine's view: fixes the locale to Japanese (Japan)
// with Qt's own Japanese translations, so that the toolkit's texts are Japanese whatever the
// system's language, picks the Material style and loads the view. Throws std::runtime_error
// when the translations or the view cannot be loaded.
void runTavrelApp();

}  // namespace tavrel
