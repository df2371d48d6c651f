// Builds: settings/ sees the folders below it.
#include "colours/tabcouleurs.h"
#include "desktop/titre.h"
#include "dialogs/interactions.h"
#include "files/chemin_brut.h"
