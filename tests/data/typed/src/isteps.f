      INTEGER FUNCTION ISTEPS( N, X )
*     An arithmetic IF whose expression calls a function: the function
*     runs once for each IF, whatever the labels the IF tests, and the
*     count of its calls is part of the result.
      INTEGER            N
      DOUBLE PRECISION   X( N )
      INTEGER            I, KOUNT
      DOUBLE PRECISION   DNEXT
      EXTERNAL           DNEXT
      ISTEPS = 0
      KOUNT = 0
      DO 30 I = 1, N
         IF( DNEXT( X( I ), KOUNT ) ) 10, 20, 30
   10    ISTEPS = ISTEPS - 1
         GO TO 30
   20    ISTEPS = ISTEPS + 100
   30 CONTINUE
      ISTEPS = ISTEPS + 1000*KOUNT
      RETURN
      END
      DOUBLE PRECISION FUNCTION DNEXT( X, KOUNT )
      DOUBLE PRECISION   X
      INTEGER            KOUNT
      KOUNT = KOUNT + 1
      DNEXT = X
      RETURN
      END
