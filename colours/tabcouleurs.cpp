/*
 * Starts the board and both players with their default colours.
 */
#include "colours/tabcouleurs.h"

quint32 TabCouleurs[3] = {CouleurPlateauDefaut, CouleurJoueur1Defaut, CouleurJoueur2Defaut};
