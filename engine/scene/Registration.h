#pragma once
// Makes every engine component nameable in templates ("Rigidbody", "BoxCollider", "Label",
// ...). Called once at start-up, before any content is loaded.
namespace engine {
void RegisterEngineComponents();
}
