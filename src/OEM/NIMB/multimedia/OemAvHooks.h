// The entries of the multimedia adaptation that the layers below it call
// back through the tables they offer: the audio manager's tasks (melody,
// DTMF and AMR notices, the GL player layer's operations on "HMEDIA", the
// melody owner's play position) and the board sound driver (pause state,
// output mute and unmute of a player, the phrase mixer channel).
//
// OemAvInstallHooks installs both tables; the player port's start
// (OemAvInitPlayer) and the GL player layer's Play_Init call it, so the
// tables are in place before the first request of either. Installing
// again changes nothing.
//
// Relies on the audio manager's adaptation table and the sound driver's
// player-port table.
#pragma once

void OemAvInstallHooks();
