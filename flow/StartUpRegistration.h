#pragma once
// The start-up scenes' content: their component types and their screen templates.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class TemplateLibrary;
}

// Makes the components of the start-up screens, the game scene's start, the screen utilities
// and the run's intro nameable in templates; start-up calls it once, before the screens load.
void RegisterStartUpComponents();

// Reads every template file of the folder (normally content/ui). nullptr with `error` naming
// the file and the field when one is malformed or a scene's screen ("Gate", "Consent",
// "Withdrawn", "Loading", "MainGame") is missing.
std::unique_ptr<engine::TemplateLibrary> LoadScreenTemplates(const std::filesystem::path& folder, std::string& error);
