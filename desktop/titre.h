#pragma once

// The product title: application title, window caption, caption of some boxes.
inline constexpr char TitreProduit[] = "Valdrec's Tetralune";
