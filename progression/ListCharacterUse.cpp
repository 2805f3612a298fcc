/*
 * Copies the catalogue's heroes and boards into the game state and answers name and voice lookups
 * by the same index.
 */
#include "progression/ListCharacterUse.h"

#include "core/Modules.h"
#include "run/CharacterContent.h"

namespace list_character_use {
namespace {

// Borrowed, not copied: the content passed to Publish must outlive every lookup.
const CharacterContent* published = nullptr;

} // namespace

void Publish(const CharacterContent& content) {
    published = &content;
    // assign replaces the old list, so publishing again adds no duplicates.
    Modules::listHeroUse.assign(content.heroes.begin(), content.heroes.end());
    Modules::listSkisUse.assign(content.boards.begin(), content.boards.end());
}

std::string HeroName(std::size_t index) {
    return published && index < published->heroExtras.size() ? published->heroExtras[index].name : std::string();
}

std::string BoardName(std::size_t index) {
    return published && index < published->boardNames.size() ? published->boardNames[index] : std::string();
}

std::string HeroVoice(std::size_t index) {
    return published && index < published->heroExtras.size() ? published->heroExtras[index].voice : std::string();
}

} // namespace list_character_use
