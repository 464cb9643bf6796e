#pragma once
// Pictures that every screen draws, decoded and uploaded once for the whole
// program instead of at each screen switch: the font picture above all (a
// 1024 x 1024 JPEG and its mipmaps, a good part of the cost of every switch).
//
// A shared texture belongs to the store, never to the screen that asked for
// it: screens must not delete it (cFont checks IsSharedTexture). The store
// hands out the texture it holds only while the file is the same one (same
// device, inode, size and modification time) and the texture still exists in
// the current context; otherwise the picture is loaded again, so a changed or
// removed file is seen as LoadTexture would see it.

// As LoadTexture(name, mipmaps, clamp), but kept for later calls.
unsigned int SharedTexture(const char* name, bool mipmaps, bool clamp);

// True for a texture name the store holds.
bool IsSharedTexture(unsigned int texture);

// How many textures the store holds (for checks that every other texture of a
// screen goes with it).
int SharedTextureCount();
