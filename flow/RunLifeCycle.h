#pragma once
// The run's life cycle on the game state: the reset before a run, revivals, the end of a
// run with its page choice, the banking of a run's coins and best, and the pacing of
// interstitials. It extends the game state's operations (it reads and writes the Modules
// fields by name, as Modules' own members do) from above the run and the track, whose
// objects it restarts.
#include "core/Modules.h"

struct RunLifeCycle : Modules {
    // Prepares a run: the keys, boards, head starts and boosters picked up so far are saved,
    // every run field goes back, the run's panels are hidden and its item buttons and timer
    // panels destroyed.
    static void ResetGame();
    // The state half of a revival: back to play, power-ups off, the chaser far, one more
    // revival counted.
    static void RebornGame();
    // Pays for a revival (RevivalPrice keys) and revives the hero, clearing the barriers and
    // pickups around it. False, with nothing changed, when the keys do not suffice.
    static bool HandleReborn();
    // 2 to the power timeSaveMe: 1, 2, 4, ... keys; held at the int maximum from 2^31 on.
    static int RevivalPrice(int revivalsBought);
    // Whichever way a run is left (a crash or home from the pause dialog): paces the
    // interstitial, saves where the next run starts, adds and saves the run's coins and
    // pickups, and keeps a new best score. True when the run set a new best.
    static bool BankRun();
    // Ends a run: banks it and opens the high-score, mystery-box or results page.
    static void HandleGameOver();
    // Counts finished runs and asks for an interstitial every timeShowInterstitial of them.
    static void CheckShowAds();
};
