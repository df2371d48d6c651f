// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

class QWidget;

// Everything that waits on the user (message boxes, file and colour
// dialogs) goes through this one seam, so that tests can answer it.
class TInteractions
{
public:
    enum class Icone { Information, Question, Erreur };
    enum class Reponse { Ok, Oui, Non };

    struct ParametresFichier
    {
        QString titre;
        QStringList filtres;     // "Label (*.ext)" entries, the first one selected
        QString extensionDefaut; // added to a name typed without extension
        QString nomInitial;      // the name last chosen in this dialog
        QStringList motifs;      // the patterns each entry of filtres lists, blank-separated
        QString dossier;         // the folder the dialog opens in
    };

    using CouleursPerso = std::array<quint32, 16>; // 0x00BBGGRR, 0xFFFFFFFF empty

    virtual ~TInteractions() = default;

    // ouiNon: Yes and No buttons instead of OK.
    virtual Reponse Message(QWidget* parent, Icone icone, const QString& titre, const QString& texte,
                            bool ouiNon = false) = 0;
    // The chosen name, or nothing when cancelled.
    virtual std::optional<QString> FichierOuvrir(QWidget* parent, const ParametresFichier& p) = 0;
    virtual std::optional<QString> FichierEnregistrer(QWidget* parent, const ParametresFichier& p) = 0;
    // The chosen colour (0x00BBGGRR), or nothing when cancelled; perso holds
    // the custom colour slots and takes back the dialog's when confirmed.
    virtual std::optional<quint32> Couleur(QWidget* parent, quint32 initiale, CouleursPerso& perso) = 0;
};

// The interactions in use: the real Qt dialogs unless a test replaced them.
TInteractions& Interactions();
// Replaces them (nullptr restores the real dialogs); the caller keeps ownership.
void DefinirInteractions(TInteractions* interactions);
