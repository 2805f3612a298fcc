#pragma once
// Small steps the shop and the characters page share: captions in the current language,
// numbers, counters that count up, the button sound, and the way back to the main page.
#include <string_view>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace page_steps {

// A caption in the current language: the text of `key` in font list 'A' or 'B'.
void SetCaption(engine::Label* label, std::string_view key, char fontList = 'A');
// A text in the current language's font list 'A' or 'B'.
void SetLocalText(engine::Label* label, std::string_view text, char fontList);
void SetNumber(engine::Label* label, long long value);
// Counts the label up to `value` when it carries a counting effect, else writes it at once.
void CountUp(engine::Label* label, long long value);
// The click every button plays first.
void ButtonSound();
// Of a page's two tab buttons (children of `page` by name), the one on view stands full size
// with a white caption; the other sits back, smaller, its caption muted.
void MarkTabs(engine::GameObject* page, std::string_view onView, std::string_view other);

// Leaves `page` for the main page. After a selection or a finished run (statusGame over) the
// main page rebuilds its menu scene first; with `play` the next run starts at once (with the
// tap-to-play sound), without it the button sound plays.
void ReturnToMainPage(engine::GameObject* page, bool play);
// The object tagged "MainCamera" of the main page (pages carry their own "MainCamera" child,
// which is not tagged): the page's named calls ("ResetGame", "ClickPlayGame") go to it.
engine::GameObject* MainPageCamera();
// Leaves `page` for the results page and starts it, after the button sound.
void OpenRanking(engine::GameObject* page);
// Shows a page root and starts the page on its child "MainCamera".
void StartPage(engine::GameObject* page);

} // namespace page_steps
