// Tests of the velocity page.
