#pragma once
// Pictures that every screen draws, decoded and uploaded once for the whole
// program instead of at each screen switch: the font picture above all (a
// 1024 x 1024 JPEG and its mipmaps, a good part of the cost of every switch).
//
// The store is one more owner of each texture it hands out (cSharedTexture):
// the screens' handles and the store's share it, and the last one to go deletes
// it. The store hands out the texture it holds only while the file is the same
// one (same device, inode, size and modification time) and the texture still
// exists in the current context; otherwise the picture is loaded again, so a
// changed or removed file is seen as LoadTexture would see it. The store keeps
// its textures until the program ends, when they go with the context.

#include "services/Texture.h"

// As cTexture::Load(name, mipmaps, clamp), but kept for later calls. Empty when
// the picture cannot be loaded.
cSharedTexture SharedTexture(const char* name, bool mipmaps, bool clamp);

// True for a texture name the store holds.
bool IsSharedTexture(unsigned int texture);

// How many textures the store holds (for checks that every other texture of a
// screen goes with it).
int SharedTextureCount();
