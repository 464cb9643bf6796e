#pragma once
// The board scene of the play screen: the backdrop, the floor, the walls, the
// glows, the ball, the cube, the flames and the smoke.
//
// The scene keeps its pictures, display lists and emitters in the play screen's
// members (Game.h), which the screen frees; these functions build them and draw
// them. The play screen calls SetUpScene once, BuildLevelScene after each newly
// loaded level (not on a restart) and DrawScene every frame.

class cGame;

// The resources of the whole screen: the shade, glow, reflection and brick
// pictures, the backdrop (BuildRoom), glowList, the ball's quadric and the
// sphere-map mode of its reflection.
void SetUpScene(cGame& game);

// The four backdrop pictures (roomTextures) and roomList.
void BuildRoom(cGame& game);

// The pictures and lists of the loaded level, the ball's random orientation,
// both emitters started again and lastFrameTime taken from the clock.
void BuildLevelScene(cGame& game);

// One frame of the scene, the camera already applied to the model-view matrix;
// advances each effect once, at the first cell that shows it.
void DrawScene(cGame& game);
