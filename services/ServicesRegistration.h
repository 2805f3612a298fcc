#pragma once
// Lets templates name "HouseAdvertPage", and makes the advert controller the listener of the
// engine's advert events.
void RegisterServicesComponents();
