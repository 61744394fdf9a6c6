#include "data/help_general.h"

namespace zan {

// Aucune ligne ne dépasse 83 caractères ; une ligne d'une seule barre oblique
// inverse est un trait.
const std::string_view kGeneralHelpFrench = R"HELP(
Avertissement
\
Cette aide ne décrit que le fonctionnement de l'émulateur lui-même.
Les manuels d'utilisation du PROTEUS III, de son BASIC et de ses programmes se
trouvent sur la page de documentation du site web de zanthorel.
Merci d'adresser vos questions et vos signalements d'anomalies à l'auteur de
zanthorel.

Raccourcis clavier
\
- PAUSE pour arrêter le processeur de l'ordinateur émulé. Appuyer de nouveau
  sur PAUSE pour le relancer. L'écran émulé reste affiché pendant l'arrêt.

- ECHAP pour abandonner la ligne en cours de frappe : la touche ESCAPE du
  PROTEUS. Elle ne réinitialise pas l'ordinateur.

- ARRET DEFIL pour simuler le bouton 'Panic' du PROTEUS : le BASIC reprend la
  main, le programme en mémoire est conservé.

- RETOUR ARRIERE pour émuler la touche 'Break' du PROTEUS.

- F12 pour une copie d'écran rapide, sans boîte de dialogue. L'image est
  enregistrée sous le nom zanthorelxx.bmp, xx étant le premier numéro libre
  de 01 à 99, dans le dossier qui était le dossier courant au lancement de
  zanthorel. Le processeur est arrêté pendant l'écriture du fichier. En mode
  fenêtre, une boîte indique le nom du nouveau fichier ; en mode plein écran,
  aucune boîte n'est affichée.

- F5 pour enregistrer d'un coup tout l'ordinateur émulé (un état rapide), F7
  pour y revenir. L'état rapide est gardé à côté du fichier des paramètres.

- F9 pour arrêter le processeur de l'ordinateur émulé et afficher la boîte
  de dialogue de mise au point.

- F11 pour faire tourner l'ordinateur émulé aussi vite que le PC le permet
  (vitesse maximale), ou de nouveau à la vitesse de son horloge. La vitesse
  maximale vient aussi d'elle-même pendant que la simulation du clavier tape
  ou que la cassette défile, et cesse dès qu'elles s'arrêtent. La barre d'état
  montre la vitesse atteinte, en multiple de celle de l'horloge (x37).

- PAGE PRECEDENTE (PAGE-UP) pour passer en mode plein écran.

- PAGE SUIVANTE (PAGE-DOWN) pour revenir en mode fenêtre.

Le menu Fichier
\
Cassette...
  Ouvre la fenêtre du lecteur de cassette, qui lit et enregistre les fichiers
  de cassette K7.
  - 'Charger .k7' demande un fichier de cassette. L'extension par défaut est
    k7, les autres extensions sont acceptées. Choisir un fichier existant ou
    taper un nouveau nom : un nouveau fichier donne une cassette vierge.
  - Une cassette chargée est protégée en écriture : le BASIC peut la lire mais
    pas y enregistrer. Décocher la case 'Protection' pour enregistrer.
  - L'index de la bande se déplace avec les quatre boutons : retour au début
    (|<), retour rapide (<<), avance rapide (>>) et aller à la fin (>|).
    Le compteur indique l'index en blocs de 512 octets.
  - La liste montre les fichiers enregistrés sur la cassette, avec leur
    position.
  - 'Retirer .k7' retire la cassette. Une cassette modifiée est réécrite dans
    son fichier quand elle est retirée, quand une autre cassette est chargée,
    lors d'un démarrage à froid et à la fin de zanthorel.
  La cassette continue de fonctionner quand sa fenêtre est fermée.

Simuler le clavier...
  Tape un texte dans l'ordinateur émulé comme au clavier, mais bien plus vite
  qu'à la main : un listing BASIC pris dans un fichier texte, ou tout texte
  copié dans le presse-papier. La fenêtre indique le nombre de lignes tapées
  sur le total, et dit quand le texte est terminé. La frappe s'arrête à la
  fin du texte, ou tout de suite avec le bouton 'Abandonner' ou à la fermeture
  de la fenêtre ; la fenêtre le dit quand elle est rouverte.
  La commande Paramètres n'est pas disponible tant que cette fenêtre est
  ouverte.

Copier l'écran...
  Enregistre l'écran émulé dans un fichier bmp choisi dans une boîte de
  dialogue. F12 fait de même sans boîte de dialogue.

Copier l'écran en texte
  Met les 16 lignes de l'écran émulé dans le presse-papier, sous forme de
  texte, pour coller un listing ou un résultat dans un autre programme.

Enregistrer l'état... / Charger un état...
  Enregistre tout l'ordinateur émulé (processeur, mémoire, écran, position de
  la cassette, BASIC, RAM et fréquence) dans un fichier d'état (.zst) choisi
  dans une boîte de dialogue, et le ramène. La cassette elle-même est relue
  dans son fichier. L'enregistrement rapide (F5) et le chargement rapide (F7)
  font de même sans boîte de dialogue.

Pause processeur
  Arrête et relance le processeur émulé, comme la touche PAUSE. Ce n'est pas
  possible sur l'ordinateur réel.

Initialisation prog.
  Comme le bouton 'Panic' du PROTEUS, ou la touche ARRET DEFIL.

Démarrage à froid
  Éteint puis rallume l'ordinateur émulé : la mémoire est effacée.

Quitter
  Termine zanthorel. Les paramètres sont conservés pour le prochain
  lancement.

Le menu Paramètres
\
Paramètres
  La langue de zanthorel (français ou anglais), la taille de la RAM (16K ou
  32K), la ROM BASIC (8K ou 14K), la fréquence du processeur en kHz et le
  facteur de zoom de l'affichage. Changer la taille de la RAM ou la ROM BASIC
  demande un démarrage à froid : zanthorel le demande avant de le faire.
  'Appliquer' met les valeurs en service et laisse la boîte ouverte.
  'Reprendre là où j'en étais au prochain démarrage' (coché au départ) :
  zanthorel garde l'ordinateur émulé quand il se termine et le retrouve au
  lancement suivant, avec le programme en mémoire et l'écran tels qu'ils
  étaient.

Le menu Mise au point
\
Mise au point
  Outils pour spécialistes : registres du processeur, conditions d'arrêt,
  exécution pas à pas, désassemblage, affichage et modification de la
  mémoire, chargement de fichiers binaires.
  Le contenu des listes (désassemblage et dump mémoire) peut être sélectionné
  avec les commandes habituelles (clic, MAJ + clic, CTRL + clic) et copié dans
  le presse-papier par un double-clic.

Le menu Aide
\
A propos de zanthorel...
  Numéro de version, auteur, adresse du site web et licence.

Aide de zanthorel...
  Cette fenêtre.

Clavier de zanthorel...
  La correspondance entre le clavier du PC et celui du PROTEUS.

Manuel du BASIC
  Le manuel du BASIC du PROTEUS (8K et 14K), en anglais : commandes,
  instructions, fonctions, éditeur, cassette et imprimante, messages
  d'erreur. Il s'ouvre dans une fenêtre à lui, à côté de celle-ci. Son
  fichier, basic.md, est installé avec zanthorel ; s'il est introuvable, la
  fenêtre dit où il a été cherché.

Emulation de l'imprimante
\
L'imprimante est le fichier zanthorel-printer.txt, dans le dossier qui était
le dossier courant au lancement de zanthorel. Chaque octet envoyé à
l'imprimante est ajouté à la fin du fichier. Le fichier est créé s'il
n'existe pas ; zanthorel ne l'efface ni ne le vide jamais : faites-le
vous-même pour repartir d'un listing vierge.
En BASIC, utiliser PRINT et LIST avec "#3" pour écrire à l'écran et sur
l'imprimante, et avec "#2" pour écrire sur l'imprimante seule. Avec "#2",
l'écran et le clavier sont inhibés ; le bouton 'Panic' (ARRET DEFIL) rend
la main.
)HELP";

}  // namespace zan
