// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the window's boxes and dialogs in tests, and records what was asked.

#include "dialogs/interactions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Records each request in a list, then replies at once with the next answer the test queued, so no
// box waits for a person. The constructor passes this object to DefinirInteractions and the
// destructor passes null, so two lives must not overlap: the first to end would pass null while
// the other still lives. A test queues its answers before the action that asks, then reads the
// lists or calls EcartErreur.
class TFauxInteractions : public TInteractions
{
public:
    struct MessageVu
    {
        Icone icone;
        QString titre;
        QString texte;
        bool ouiNon;
    };

    QList<MessageVu> messages;
    QList<ParametresFichier> fichiersDemandes;
    QList<quint32> couleursInitiales;
    // Answers, taken in order; when empty: Oui / cancelled.
    std::deque<Reponse> reponses;
    std::deque<std::optional<QString>> fichiers;
    std::deque<std::optional<quint32>> couleurs;

    TFauxInteractions() { DefinirInteractions(this); }
    ~TFauxInteractions() override { DefinirInteractions(nullptr); }

    Reponse Message(QWidget*, Icone icone, const QString& titre, const QString& texte, bool ouiNon) override
    {
        messages.append({icone, titre, texte, ouiNon});
        // A box with OK alone takes nothing from reponses, so queue answers for the Yes/No boxes
        // only.
        if (!ouiNon)
            return Reponse::Ok;
        return Prendre(reponses, Reponse::Oui);
    }
    std::optional<QString> FichierOuvrir(QWidget*, const ParametresFichier& p) override
    {
        fichiersDemandes.append(p);
        return PrendreFichier();
    }
    std::optional<QString> FichierEnregistrer(QWidget*, const ParametresFichier& p) override
    {
        fichiersDemandes.append(p);
        return PrendreFichier();
    }
    std::optional<quint32> Couleur(QWidget*, quint32 initiale, CouleursPerso&) override
    {
        couleursInitiales.append(initiale);
        // A queued nullopt cancels one request; the custom colours are left untouched.
        return Prendre(couleurs, std::optional<quint32>());
    }

    // What sets message i (-1: the last) apart from an error box with this
    // caption and text and an OK button alone; empty when it is that box.
    QString EcartErreur(qsizetype i, const QString& titre, const QString& texte) const
    {
        // With no message recorded, -1 gives 0 - 1 = -1 again, which the range check below turns
        // into "no box -1 among 0".
        if (i < 0)
            i = messages.size() - 1;
        if (i < 0 || i >= messages.size())
            return QStringLiteral("no box %1 among %2").arg(i).arg(messages.size());
        const MessageVu& m = messages[i];
        QStringList ecarts;
        if (m.icone != Icone::Erreur)
            ecarts << QStringLiteral("not the error icon");
        if (m.titre != titre)
            ecarts << QStringLiteral("caption \"%1\"").arg(m.titre);
        if (m.texte != texte)
            ecarts << QStringLiteral("text \"%1\"").arg(m.texte);
        if (m.ouiNon)
            ecarts << QStringLiteral("Yes and No buttons");
        return ecarts.join(QStringLiteral(", "));
    }

private:
    std::optional<QString> PrendreFichier()
    {
        // A queued nullopt is a cancel that must be used up, or it would block the names behind
        // it: {nullopt, "a"} cancels once, then gives "a".
        if (fichiers.empty() || !fichiers.front()) {
            if (!fichiers.empty())
                fichiers.pop_front();
            return std::nullopt;
        }
        const QString nom = *fichiers.front();
        fichiers.pop_front();
        return nom;
    }

    template <typename T>
    static T Prendre(std::deque<T>& file, const T& defaut)
    {
        if (file.empty())
            return defaut;
        // Moved out first, since pop_front() destroys the element.
        T valeur(std::move(file.front()));
        file.pop_front();
        return valeur;
    }
};
