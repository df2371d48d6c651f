/*
 * Stands in for the interactive boxes: constructing the object installs it through
 * DefinirInteractions, after which a call logs its request in a list and takes its answer from the
 * front of a queue. A test fills the queues before it triggers an action and reads the lists
 * afterwards. The destructor installs nullptr, not whatever was there before, so two such objects
 * must not overlap in lifetime.
 */
#pragma once

// Answers the window's boxes and dialogs in tests, and records what was asked.

#include "dialogs/interactions.h"

#include <QList>
#include <QString>

#include <deque>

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
        // A plain message uses up no queued answer: the one in front stays for the next yes/no
        // question.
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
        return Prendre(couleurs, std::optional<quint32>());
    }

private:
    std::optional<QString> PrendreFichier()
    {
        // A queued nullopt cancels one dialog: {nullopt, "a.vtl"} cancels the first, open or save,
        // and names a.vtl in the second.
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
        // Moved out first, since pop_front destroys the element front() refers to.
        T valeur(std::move(file.front()));
        file.pop_front();
        return valeur;
    }
};
