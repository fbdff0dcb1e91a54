// Tests of the flow page.
