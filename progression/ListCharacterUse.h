#pragma once
// Hands the characters' catalogue (run/CharacterContent.h) to the game state: the heroes
// become listHeroUse and the boards listSkisUse, both in catalogue order, and the page
// finds each entry's name and voice here. The content lives for the process.
#include <cstddef>
#include <string>

struct CharacterContent;

namespace list_character_use {

void Publish(const CharacterContent& content);
// The published name of a hero or a board at a catalogue index; "" before publishing or
// past the end.
std::string HeroName(std::size_t index);
std::string BoardName(std::size_t index);
// The sound a hero at a catalogue index says when shown; "" for none.
std::string HeroVoice(std::size_t index);

} // namespace list_character_use
