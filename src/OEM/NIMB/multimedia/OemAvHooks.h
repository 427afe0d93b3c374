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
// The audio manager's motion output (the motion codec layer's audio
// decoder for the power-on and power-off melodies, the streaming player's
// video responses on "HMEDIA") has a table of its own, which
// OemAvInstallMotionOutput installs: the board calls it when it starts the
// media tasks, before any melody can play, and OemAvInstallHooks installs
// it too.
//
// Relies on the audio manager's adaptation and motion-output tables, the
// sound driver's player-port table, the motion codec layer and the
// streaming player's codec shims.
#pragma once

void OemAvInstallHooks();
void OemAvInstallMotionOutput();
