// Tests of the weight page.
