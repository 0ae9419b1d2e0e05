/* The N-sprite scene of run-scene with the fewest GL 3.3 calls a frame can take: one buffer
 * of the sprites' places and angles, one instanced draw that turns each into its 64x64 quad,
 * the clear and the swap. The sprites, their motion, the window, the blending (source alpha
 * over its inverse) and the sampling (bilinear, no mipmaps) are those of our game's scene,
 * bench/scene/Sprites.lua. What a frame of the game takes beyond this one is its own work.
 *   yardstick texture.png [N] [warm-up frames] [measured frames]
 * Prints "frame_ms <mean>" and ends. */
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

/* The four vertices of the strip carry no data of their own: gl_VertexID 0 to 3 gives the corners
   (0,0), (1,0), (0,1), (1,1), which are also the texture coordinates. Places are pixels of a
   1024x768 picture with y growing downwards, hence the flipped sign for y. A sprite at (512, 384)
   with angle 0 puts vertex 3 at (544, 416), which becomes (0.0625, -0.083) in clip space. */
static const char* const kVertex = "#version 330 core\n"
                                   "layout(location = 0) in vec3 aSprite;\n" /* x, y, angle */
                                   "noperspective out vec2 vUv;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
                                   "    vec2 d = (corner - 0.5) * 64.0;\n"
                                   "    float c = cos(aSprite.z), s = sin(aSprite.z);\n"
                                   "    vec2 p = aSprite.xy + vec2(d.x * c - d.y * s, d.x * s + d.y * c);\n"
                                   "    gl_Position = vec4(p.x / 512.0 - 1.0, 1.0 - p.y / 384.0, 0.0, 1.0);\n"
                                   "    vUv = corner;\n"
                                   "}\n";

/* uTex is never set, so it keeps its initial value 0, the texture unit that main binds to. The
   colour leaves with its alpha unmultiplied, as the blend function expects. */
static const char* const kFragment = "#version 330 core\n"
                                     "noperspective in vec2 vUv;\n"
                                     "uniform sampler2D uTex;\n"
                                     "out vec4 fragColor;\n"
                                     "void main() { fragColor = texture(uTex, vUv); }\n";

/* Returns only a shader that compiled; otherwise it prints the log and ends the process, so
   callers need no check. */
static GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, NULL, log);
        fprintf(stderr, "yardstick: %s\n", log);
        exit(1);
    }
    return shader;
}

/* x and y are the centre in pixels, a is the angle in radians, and vx, vy and va are their changes
   per second. */
typedef struct
{
    float x, y, a, vx, vy, va;
} Sprite;

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s texture.png [N] [warm-up frames] [measured frames]\n", argv[0]);
        return 2;
    }
    int n = argc > 2 ? atoi(argv[2]) : 0;
    int warm = argc > 3 ? atoi(argv[3]) : 60;
    int measured = argc > 4 ? atoi(argv[4]) : 300;
    int w = 0, h = 0, channels = 0;
    /* The final 4 forces RGBA whatever the file holds, which matches the upload format below. */
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!pixels) {
        fprintf(stderr, "yardstick: cannot read %s\n", argv[1]);
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    /* These attributes take effect only if set before the window and context are created. */
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, SDL_WINDOW_OPENGL);
    /* A failed window also leaves context NULL, so one check covers both. */
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "yardstick: %s\n", SDL_GetError());
        return 1;
    }
    /* Without this a swap could wait for the display, and the mean would show its refresh rate. */
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glUseProgram(program);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    /* Only level 0 is uploaded, and the default minifying filter wants mipmaps, so the texture
       would be incomplete without the filter set here. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    stbi_image_free(pixels);

    /* The extra element keeps both allocations from being empty when n is 0. */
    Sprite* sprites = calloc((size_t)n + 1, sizeof(Sprite));
    float* places = calloc((size_t)n * 3 + 1, sizeof(float));
    /* Sprite 30, for example, starts at (86, 54) with angle 0.3, and moves at 70 and 60 pixels and
       0.7 radians a second. */
    for (int i = 1; i <= n; ++i) {
        Sprite* s = &sprites[i - 1];
        s->x = (float)((i * 37) % 1024);
        s->y = (float)((i * 53) % 768);
        s->a = i * 0.01f;
        s->vx = (float)(40 + i % 60);
        s->vy = (float)(30 + i % 45);
        s->va = 0.5f + (float)(i % 7) * 0.1f;
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    /* The core profile draws only with a vertex array bound. It records the attribute setup below,
       including the buffer bound at that moment. */
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)((size_t)n * 3 * sizeof(float) + 4), NULL, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), NULL);
    /* The attribute advances once per instance, not per vertex, so all four corners share one
       place and angle. */
    glVertexAttribDivisor(0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    Uint64 frequency = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter(), start = 0;
    for (int frame = 1;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                return 0;
        Uint64 now = SDL_GetPerformanceCounter();
        /* Subtracting as integers first keeps the precision that a large counter would lose as a
           float. */
        float dt = (float)(now - last) / (float)frequency;
        last = now;
        for (int i = 0; i < n; ++i) {
            Sprite* s = &sprites[i];
            /* Speeds are positive, so only the far edge needs wrapping: 1020 plus 7 becomes 3. */
            s->x = fmodf(s->x + s->vx * dt, 1024.0f);
            s->y = fmodf(s->y + s->vy * dt, 768.0f);
            s->a += s->va * dt;
            places[i * 3] = s->x;
            places[i * 3 + 1] = s->y;
            places[i * 3 + 2] = s->a;
        }
        glClear(GL_COLOR_BUFFER_BIT);
        /* With no sprites, a frame is just the clear and the swap. */
        if (n > 0) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)((size_t)n * 3 * sizeof(float)), places);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
        }
        SDL_GL_SwapWindow(window);
        /* The clock starts after the swap of the last warm-up frame, so with 60 and 300 exactly
           frames 61 to 360 are timed. */
        if (frame == warm)
            start = SDL_GetPerformanceCounter();
        else if (frame == warm + measured) {
            double ms = (double)(SDL_GetPerformanceCounter() - start) * 1000.0 / (double)frequency / measured;
            printf("frame_ms %.3f\n", ms);
            break;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
