/*
 * Two music helpers over IMusicPlayer: the end-of-track check and a restart from zero.
 */
#include "quiz/uZarnGameMusic.h"

bool MusicAtEnd(const IMusicPlayer& player)
{
    return player.Position() >= player.Length();
}

void PlayMusicFromStart(IMusicPlayer& player, const QString& fileName)
{
    player.SetFileName(fileName);
    player.Open();
    player.SetPosition(0);
    player.Play();
}
