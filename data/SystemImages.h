// The read-only images the factory download writes into the NAND, built
// from the sources in this folder: "/System" packed with the data codec
// (written at the data image's flash address) and "/SystemQVX" packed with
// the resource codec (at the resource image's flash address).
#pragma once

extern const unsigned char gImageSystem[];
extern const unsigned gImageSystem_size;
extern const unsigned char gImageSystemQVX[];
extern const unsigned gImageSystemQVX_size;
